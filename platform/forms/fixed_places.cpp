// Running a window's layouts once at its fixed size, then fixing every place.
#include "platform/forms/fixed_places.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QResizeEvent>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>
#include <optional>

namespace platform {
namespace {

// A widget whose layout is the window's own: the window itself, a frame, a plain container.
bool HoldsWindowLayout(const QWidget &w)
{
    const QMetaObject *kind = w.metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject
           || qobject_cast<const QGroupBox *>(&w);
}

void KeepRoomWhenHidden(QWidget &w)
{
    QSizePolicy policy = w.sizePolicy();
    if (policy.retainSizeWhenHidden())
        return;
    policy.setRetainSizeWhenHidden(true);
    w.setSizePolicy(policy);
}

// The controls `layout` places (and those of its nested layouts) keep their room while hidden;
// the layouts of the containers among them join `owned`, parents before children.
void TakeItems(QLayout &layout, QList<QLayout *> &owned)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem *item = layout.itemAt(i);
        if (QLayout *nested = item->layout()) {
            TakeItems(*nested, owned);
        } else if (QWidget *w = item->widget()) {
            KeepRoomWhenHidden(*w);
            if (w->layout() && HoldsWindowLayout(*w)) {
                owned << w->layout();
                TakeItems(*w->layout(), owned);
            }
        }
    }
}

// The caption of a label, a button or a frame; none for another control.
std::optional<QString> CaptionOf(const QWidget &w)
{
    if (auto *label = qobject_cast<const QLabel *>(&w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(&w))
        return button->text();
    if (auto *frame = qobject_cast<const QGroupBox *>(&w))
        return frame->title();
    return std::nullopt;
}

void SetCaptionOf(QWidget &w, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(&w))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(&w))
        button->setText(caption);
    else if (auto *frame = qobject_cast<QGroupBox *>(&w))
        frame->setTitle(caption);
}

}   // namespace

BuiltCaptions::BuiltCaptions(QWidget &window)
{
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (const std::optional<QString> caption = CaptionOf(*w))
            captions_ << qMakePair(QPointer<QWidget>(w), *caption);
    }
}

// The characters a drop-down list has room for: a payment method's label, the longest text the
// program's lists hold.
constexpr int ListChars = 17;

class BuiltCaptions::Held {
public:
    Held(QWidget &window, const BuiltCaptions &built)
    {
        // A list takes the same room whatever entries the dossier gave it.
        for (QComboBox *list : window.findChildren<QComboBox *>()) {
            lists_ << List{list, list->sizeAdjustPolicy(), list->minimumContentsLength()};
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setMinimumContentsLength(ListChars);
        }
        for (const auto &[w, caption] : built.captions_) {
            if (!w)
                continue;
            const QString later = *CaptionOf(*w);
            if (later == caption)
                continue;
            later_ << qMakePair(w, later);
            SetCaptionOf(*w, caption);
        }
    }
    ~Held()
    {
        for (const List &l : lists_) {
            if (!l.list)
                continue;
            l.list->setMinimumContentsLength(l.chars);
            l.list->setSizeAdjustPolicy(l.policy);
        }
        for (const auto &[w, caption] : later_) {
            if (!w)
                continue;
            SetCaptionOf(*w, caption);
            // The label's box is final: it shortens its text anew, with its tooltip.
            QResizeEvent settled(w->size(), w->size());
            QCoreApplication::sendEvent(w, &settled);
        }
    }

private:
    struct List {
        QPointer<QComboBox> list;
        QComboBox::SizeAdjustPolicy policy;
        int chars;
    };
    QList<List> lists_;
    QList<QPair<QPointer<QWidget>, QString>> later_;
};

void FixPlaces(QWidget &window, const QSize &client, const BuiltCaptions &built)
{
    const BuiltCaptions::Held held(window, built);
    QList<QLayout *> owned;
    if (QLayout *top = window.layout()) {
        // The window's size is given: its layout must not raise it to the controls' wishes.
        top->setSizeConstraint(QLayout::SetNoConstraint);
        owned << top;
        TakeItems(*top, owned);
    }
    window.setFixedSize(client);
    // Each layout places its controls inside the box its parent's layout has just given it.
    for (QLayout *layout : owned) {
        layout->setEnabled(true);
        layout->invalidate();
        layout->activate();
    }
    for (QLayout *layout : owned)
        layout->setEnabled(false);
}

}   // namespace platform
