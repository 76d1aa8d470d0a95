<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Comforts</name>
    <message>
        <source>Backlog</source>
        <translation>バックログ</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>Skip unread text</source>
        <translation>未読もスキップ</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>オート</translation>
    </message>
    <message>
        <source>Hide text</source>
        <translation>テキストを隠す</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>フルスクリーン</translation>
    </message>
    <message>
        <source>Volume…</source>
        <translation>音量…</translation>
    </message>
    <message>
        <source>Click to read on</source>
        <translation>クリックで進む</translation>
    </message>
    <message>
        <source>Look up a word</source>
        <translation>単語を調べる</translation>
    </message>
    <message>
        <source>Keep as a card</source>
        <translation>カードに残す</translation>
    </message>
    <message>
        <source>Look up the word the pointer rests on</source>
        <translation>ポインタを止めた単語を調べる</translation>
    </message>
    <message>
        <source>The card went to Anki too</source>
        <translation>Anki にも追加しました</translation>
    </message>
    <message>
        <source>The card is kept in its file, not in Anki: </source>
        <translation>カードはファイルに残しました（Anki には入っていません）: </translation>
    </message>
    <message>
        <source>Card kept: </source>
        <translation>カードに残しました: </translation>
    </message>
    <message>
        <source>This card is kept already: </source>
        <translation>このカードは残してあります: </translation>
    </message>
    <message>
        <source>Readings over kanji</source>
        <translation>漢字に読みがなを振る</translation>
    </message>
    <message>
        <source>Read aloud</source>
        <translation>読み上げ</translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation>テキストをコピー</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音楽</translation>
    </message>
    <message>
        <source>Sound effects</source>
        <translation>効果音</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>音声</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>ミュート</translation>
    </message>
    <message>
        <source>Fit: as the screen suits</source>
        <translation>フィット：画面に合わせて</translation>
    </message>
    <message>
        <source>Fit: whole scale</source>
        <translation>フィット：整数倍</translation>
    </message>
    <message>
        <source>Fit: fill smoothly</source>
        <translation>フィット：なめらかに拡大</translation>
    </message>
    <message>
        <source>Fit: sharp fill</source>
        <translation>フィット：くっきり拡大</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>SKIP</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>オート</translation>
    </message>
    <message>
        <source>Skipping stopped: this text has not been read yet</source>
        <translation>スキップを止めました：まだ読んでいない文章です</translation>
    </message>
    <message>
        <source>Reading aloud needs a speech engine with a voice: none was found. Install speech-dispatcher and espeak-ng.</source>
        <translation>読み上げには音声エンジンと声が必要ですが、見つかりませんでした。speech-dispatcher と espeak-ng をインストールしてください。</translation>
    </message>
    <message>
        <source>Screenshot saved in %1: %2</source>
        <translation>スクリーンショットを %1 に保存しました：%2</translation>
    </message>
    <message>
        <source>Quit the game? What has not been saved will be lost.</source>
        <translation>ゲームを終了しますか？セーブしていない進み具合は失われます。</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>ニューゲーム</translation>
    </message>
    <message>
        <source>Load game</source>
        <translation>ロードゲーム</translation>
    </message>
    <message>
        <source>CG mode</source>
        <translation>CGモード</translation>
    </message>
    <message>
        <source>Scene replay</source>
        <translation>シーン回想</translation>
    </message>
    <message>
        <source>Music room</source>
        <translation>音楽室</translation>
    </message>
    <message>
        <source>Animation room</source>
        <translation>アニメ室</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>ゲーム終了</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>次のページ</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>前のページ</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Slot %1</source>
        <translation>スロット %1</translation>
    </message>
    <message>
        <source>CG %1</source>
        <translation>CG %1</translation>
    </message>
    <message>
        <source>CG %1 (not seen yet)</source>
        <translation>CG %1（未見）</translation>
    </message>
    <message>
        <source>??? (locked)</source>
        <translation>？？？（未開放）</translation>
    </message>
    <message>
        <source>Auto: wait after a page</source>
        <translation>オート：ページごとの待ち</translation>
    </message>
    <message>
        <source>Auto: more for each character</source>
        <translation>オート：一文字ごとの追加</translation>
    </message>
    <message>
        <source>As the screen suits</source>
        <translation>画面に合わせて</translation>
    </message>
    <message>
        <source>Whole scale</source>
        <translation>整数倍</translation>
    </message>
    <message>
        <source>Fill smoothly</source>
        <translation>なめらかに拡大</translation>
    </message>
    <message>
        <source>Sharp fill</source>
        <translation>くっきり拡大</translation>
    </message>
    <message>
        <source>Fullscreen fit</source>
        <translation>フルスクリーンの拡大</translation>
    </message>
    <message>
        <source>As the screen's scale factor</source>
        <translation>画面の拡大率どおり</translation>
    </message>
    <message>
        <source>Window size (from the next start)</source>
        <translation>ウィンドウの大きさ（次の起動から）</translation>
    </message>
    <message>
        <source>The first Japanese voice</source>
        <translation>最初の日本語の声</translation>
    </message>
    <message>
        <source>Voice to read with</source>
        <translation>読み上げの声</translation>
    </message>
    <message>
        <source>Reading pace</source>
        <translation>読み上げの速さ</translation>
    </message>
    <message>
        <source>Copy each page</source>
        <translation>ページごとにコピー</translation>
    </message>
    <message>
        <source>Ask before quitting a story</source>
        <translation>物語の途中で終了するときに確認</translation>
    </message>
    <message>
        <source>Off (ws, ws:PORT, - or a file)</source>
        <translation>なし（ws、ws:ポート、- またはファイル）</translation>
    </message>
    <message>
        <source>Live text feed</source>
        <translation>テキストの送出</translation>
    </message>
    <message>
        <source>Feed JSON objects</source>
        <translation>JSON で送る</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>This translation cannot be read; the original is shown.</source>
        <translation>この翻訳は読み込めません。原文を表示します。</translation>
    </message>
    <message>
        <source>T turns the original text on and off (else: while held)</source>
        <translation>T で原文の表示を切り替える（オフ：押している間だけ表示）</translation>
    </message>
    <message>
        <source>Anki deck for kept words</source>
        <translation>単語カードを入れる Anki のデッキ</translation>
    </message>
    <message>
        <source>Anki note type</source>
        <translation>Anki のノートタイプ</translation>
    </message>
    <message>
        <source>Music kept as rendered, at most</source>
        <translation>合成済みの音楽を保存する上限</translation>
    </message>
    <message>
        <source>Back a page</source>
        <translation>ひとつ戻る</translation>
    </message>
    <message>
        <source>Quick save</source>
        <translation>クイックセーブ</translation>
    </message>
    <message>
        <source>Quick load</source>
        <translation>クイックロード</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続きから</translation>
    </message>
    <message>
        <source>Saves…</source>
        <translation>セーブ一覧…</translation>
    </message>
    <message>
        <source>Leave the replay</source>
        <translation>回想を終わる</translation>
    </message>
    <message>
        <source>Saves</source>
        <translation>セーブ一覧</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>ロード</translation>
    </message>
    <message>
        <source>Automatic save %1</source>
        <translation>オートセーブ %1</translation>
    </message>
    <message>
        <source>save point %1</source>
        <translation>セーブポイント %1</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>空き</translation>
    </message>
    <message>
        <source>This game is already being played by another Teien (process %1). Close it before playing here.</source>
        <translation>このゲームは別の Teien（プロセス %1）で遊ばれています。そちらを閉じてから遊んでください。</translation>
    </message>
    <message>
        <source>The story's scenario cannot be read.</source>
        <translation>物語のシナリオを読み込めません。</translation>
    </message>
    <message>
        <source>There is no save here.</source>
        <translation>ここにはセーブがありません。</translation>
    </message>
    <message>
        <source>This save is damaged and cannot be loaded.</source>
        <translation>このセーブは壊れているため読み込めません。</translation>
    </message>
    <message>
        <source>This save was made by a newer version of Teien.</source>
        <translation>このセーブは新しい版の Teien で作られたため読み込めません。</translation>
    </message>
    <message>
        <source>This save was made for another version of the story and cannot be loaded.</source>
        <translation>このセーブは別の版のシナリオのものなので読み込めません。</translation>
    </message>
    <message>
        <source>This save names a picture the game does not have.</source>
        <translation>このセーブが示す画像がゲームにありません。</translation>
    </message>
    <message>
        <source>The place saved is not in the story.</source>
        <translation>セーブした場所がシナリオにありません。</translation>
    </message>
    <message>
        <source>This is the first page you can go back to</source>
        <translation>これより前には戻れません</translation>
    </message>
    <message>
        <source>The save could not be written</source>
        <translation>セーブを書き込めませんでした</translation>
    </message>
    <message>
        <source>There is no story under way to save</source>
        <translation>セーブできる物語が進行していません</translation>
    </message>
    <message>
        <source>Saved to the quick slot</source>
        <translation>クイックセーブしました</translation>
    </message>
    <message>
        <source>There is no automatic save yet</source>
        <translation>オートセーブはまだありません</translation>
    </message>
    <message>
        <source>Load this save? The story under way is kept in an automatic save: Continue takes you back to it.</source>
        <translation>このセーブをロードしますか？ 進行中の物語はオートセーブに残ります（「続きから」で戻れます）。</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Pad</source>
        <translation>パッド</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Press a pad button…</source>
        <translation>パッドのボタンを押してください…</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Read on</source>
        <translation>読み進める</translation>
    </message>
    <message>
        <source>Back / menu</source>
        <translation>戻る／メニュー</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>スクリーンショット</translation>
    </message>
    <message>
        <source>Original text</source>
        <translation>原文</translation>
    </message>
    <message>
        <source>Choose an action, then press the pad&apos;s button for it; an action that had the button takes this one&apos;s. The d-pad moves and Start opens the menu; Delete leaves an action without a button.</source>
        <translation>操作を選んでから、割り当てるパッドのボタンを押してください。そのボタンを使っていた操作には、この操作のボタンが移ります。十字キーは移動、Start はメニューです。Delete でボタンなしにします。</translation>
    </message>
</context>
</TS>
