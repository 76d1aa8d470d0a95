// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleView.h"

#include "ui/ComfortMenu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace teien {

using comforts::Readout;

namespace {

// Only touched on the thread of the widgets.
std::map<const QObject*, std::function<Readout()>>& sources() {
    static std::map<const QObject*, std::function<Readout()>> all;
    return all;
}

Readout readoutOf(const QObject* view) {
    const auto it = sources().find(view);
    return it == sources().end() ? Readout{} : it->second();
}

QString modesText(const Readout& r) {
    QStringList on;
    if (r.backlog) on << ComfortText(captions::kBacklog);
    if (r.skip) on << ComfortText(captions::kSkip);
    if (r.autoMode) on << ComfortText(captions::kAuto);
    if (r.hidden) on << ComfortText(captions::kHideText);
    if (r.readAloud) on << ComfortText(captions::kReadAloud);
    return on.join(", ");
}

// One choice caption: a slot by its place, showing whatever the readout has there.
class ChoiceItem : public QAccessibleInterface {
  public:
    ChoiceItem(QWidget* view, int index) : view_(view), index_(index) {}

    bool isValid() const override { return !view_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !view_) return {};
        const Readout r = readoutOf(view_);
        return index_ < int(r.choices.size()) ? QString::fromStdString(r.choices[index_])
                                              : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The captions are painted into the picture: the view is the nearest place there is.
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    // Choice captions are items of a list; the screens' picture buttons are buttons.
    QAccessible::Role role() const override {
        return view_ && readoutOf(view_).buttons ? QAccessible::Button : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = s.focusable = true;
        const Readout r = view_ ? readoutOf(view_) : Readout{};
        s.invisible = index_ >= int(r.choices.size());
        s.focused = s.selected = !s.invisible && index_ == r.focus;
        // A locked extra can be reached, but opens nothing yet.
        s.disabled = index_ < int(r.locked.size()) && r.locked[index_];
        return s;
    }

  private:
    QPointer<QWidget> view_;
    int index_;
};

class ReadoutView : public QAccessibleWidget {
  public:
    explicit ReadoutView(QWidget* view) : QAccessibleWidget(view, QAccessible::Pane) {}
    ~ReadoutView() override { trim(0); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const Readout r = readoutOf(object());
            return QString::fromStdString(r.lookup.empty() ? r.text : r.lookup);
        }
        case QAccessible::Description:
            return modesText(readoutOf(object()));
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        // The focus is on a caption when there is one.
        if (readoutOf(object()).focus >= 0) s.focused = false;
        return s;
    }
    int childCount() const override { return int(readoutOf(object()).choices.size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? item(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == id) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override {
        const int focus = readoutOf(object()).focus;
        return focus >= 0 ? child(focus) : nullptr;
    }

    // The item at index, made when first asked for; the cache owns it.
    QAccessibleInterface* item(int index) const {
        while (int(items_.size()) <= index)
            items_.push_back(QAccessible::registerAccessibleInterface(
                new ChoiceItem(widget(), int(items_.size()))));
        return QAccessible::accessibleInterface(items_[index]);
    }
    // The items made so far at or past count go.
    void trim(std::size_t count) {
        while (items_.size() > count) {
            QAccessible::deleteAccessibleInterface(items_.back());
            items_.pop_back();
        }
    }

  private:
    mutable std::vector<QAccessible::Id> items_;
};

QAccessibleInterface* viewFactory(const QString&, QObject* object) {
    if (object && object->isWidgetType() && sources().count(object))
        return new ReadoutView(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleView() {
    static const bool installed = [] {
        QAccessible::installFactory(viewFactory);
        return true;
    }();
    (void)installed;
}

void SetReadoutSource(QWidget* view, std::function<Readout()> source) {
    InstallAccessibleView();
    const bool known = sources().count(view);
    sources()[view] = std::move(source);
    if (known) return;
    QObject::connect(view, &QObject::destroyed, [view] { sources().erase(view); });
    // An interface made for the view before it had a source is the plain one: replace it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    if (iface && !dynamic_cast<ReadoutView*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

std::vector<ReadoutEvent> ReadoutEvents(const Readout& before, const Readout& now,
                                        bool viewHasFocus) {
    std::vector<ReadoutEvent> out;
    const int was = int(before.choices.size()), is = int(now.choices.size());
    const bool textChanged = before.text != now.text || before.lookup != now.lookup;
    const bool choicesChanged = before.choices != now.choices;
    // Captions that went, last first, while their items can still be named.
    for (int i = was; i-- > is;)
        out.push_back({QAccessible::ObjectDestroyed, i});
    for (int i = 0; i < std::min(was, is); ++i)
        if (before.choices[i] != now.choices[i]) out.push_back({QAccessible::NameChanged, i});
    // Sent even while a caption has the focus and Orca passes it by: readers keep the names.
    if (textChanged) out.push_back({QAccessible::NameChanged, -1});
    // The focus back on the pane from a caption reads the page; so does a new page or choice.
    const bool captionHadFocus = before.focus >= 0 && before.focus < was;
    const bool captionHasFocus = now.focus >= 0 && now.focus < is;
    const bool paneFocus =
        captionHadFocus && viewHasFocus && (textChanged || choicesChanged || !captionHasFocus);
    if (paneFocus) out.push_back({QAccessible::Focus, -1});
    for (int i = was; i < is; ++i)
        out.push_back({QAccessible::ObjectCreated, i});
    if (captionHasFocus && (now.focus != before.focus || choicesChanged || paneFocus))
        out.push_back({QAccessible::Focus, now.focus});
    if (modesText(before) != modesText(now)) out.push_back({QAccessible::DescriptionChanged, -1});
    return out;
}

void NotifyReadout(QWidget* view, const Readout& before, const Readout& now) {
    // Without a screen reader Qt drops every event (and the offscreen platform has none).
    if (!QAccessible::isActive()) return;
    auto* pane = dynamic_cast<ReadoutView*>(QAccessible::queryAccessibleInterface(view));
    if (!pane) return;
    bool trimmed = false;
    for (const ReadoutEvent& e : ReadoutEvents(before, now, view->hasFocus())) {
        if (!trimmed && e.type != QAccessible::ObjectDestroyed) {
            pane->trim(now.choices.size());
            trimmed = true;
        }
        QAccessibleEvent event(
            e.item < 0 ? static_cast<QAccessibleInterface*>(pane) : pane->item(e.item), e.type);
        QAccessible::updateAccessibility(&event);
    }
    if (!trimmed) pane->trim(now.choices.size());
}

} // namespace teien
