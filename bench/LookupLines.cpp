// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LookupLines.h"

#include "platform/SmallFile.h"

#include <iconv.h>

namespace teien::bench {

// Supplies sentences to look up: ten fixed ones, and lines built from the headwords of the
// installed EDICT. The headwords are gathered in EUC-JP, and only those picked at an even step are
// converted to UTF-8.
std::vector<std::string> storyLines() {
    return {"夏の夜、祖母の手紙に導かれて庭園の門をくぐった。",
            "灯籠の明かりが、ひとつ、またひとつと灯っていく。",
            "誰かが、ずっと待っていたかのように。",
            "「遅かったじゃない」と彼女は静かな声で言った。",
            "池のほとりを歩きながら、僕は昔のことを思い出していた。",
            "食べられなかったお菓子を、妹はいつまでも覚えている。",
            "風が吹くたびに、竹林がさらさらと鳴った。",
            "この庭の取り扱いには、くれぐれも注意してください。",
            "明日になれば、すべてが変わってしまうのだろうか。",
            "猫が走った。"};
}

std::vector<std::string> edictLines(std::size_t count) {
    const std::string euc = readSmallFile("/usr/share/edict/edict", 64u << 20);
    std::vector<std::string> heads;
    // Starting after the first newline leaves out the file's first line. A text without newlines
    // gives no heads, and so no lines.
    for (std::size_t at = euc.find('\n'); at != std::string::npos && at + 1 < euc.size();) {
        const std::size_t space = euc.find(' ', at + 1);
        if (space == std::string::npos) break;
        heads.push_back(euc.substr(at + 1, space - at - 1));
        at = euc.find('\n', space);
    }
    const char* particles[] = {"が", "を", "に", "は", "の"};
    std::vector<std::string> out;
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    // 200000 heads and a count of 1000 give 200000 / 5001 + 1 = 40. The step is at least 1, and
    // the heads can run out before count lines are made.
    const std::size_t step = heads.size() / (count * 5 + 1) + 1;
    for (std::size_t i = 0, h = 0; i < count && h < heads.size(); ++i) {
        std::string line;
        for (int w = 0; w < 5 && h < heads.size(); ++w, h += step) {
            std::string utf8(heads[h].size() * 2 + 8, '\0');
            char* in = heads[h].data();
            char* dst = utf8.data();
            std::size_t inLeft = heads[h].size(), outLeft = utf8.size();
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A word that does not convert is dropped with its particle, while w and h still move
            // on.
            if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) continue;
            utf8.resize(utf8.size() - outLeft);
            line += utf8 + particles[w];
        }
        out.push_back(line + "。");
    }
    iconv_close(cd);
    return out;
}

} // namespace teien::bench
