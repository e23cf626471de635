// Shared pieces of the keystroke engine tests: a beep counter, a fixed today, and a window with
// three boxes (previous, edited, next) wired to the engine.
#pragma once

#include "genlib/gen.h"
#include "genlib/gen_state.h"
#include "genlib/keys/edit_box.h"
#include "platform/forms/textbox.h"
#include "platform/system/hooks.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace keystest {

// Counts the beeps and fixes today at 5 March 2012 while it lives.
class Sounds {
public:
    Sounds()
    {
        saved_ = platform::hooks();
        platform::hooks().beep = [this] { ++beeps; };
        platform::hooks().today = [] { return QDate(2012, 3, 5); };
    }
    ~Sounds() { platform::hooks() = saved_; }
    int take()
    {
        const int n = beeps;
        beeps = 0;
        return n;
    }
    int beeps = 0;

private:
    platform::Hooks saved_;
};

class BoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        genlib::moduleState() = {};
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        for (auto **b : {&prev, &box, &next, &other}) {
            *b = new platform::TextBox(window.get());
            layout->addWidget(*b);
        }
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        other->SetFocus();
    }
    void TearDown() override
    {
        window.reset();
        genlib::moduleState() = {};
    }

    // Wires the middle box and gives it the focus with `text` in it.
    void edit(const char *format, short maxLength, short decimals, const QString &text = {})
    {
        genlib::EditBox(*box, lib, QString::fromLatin1(format), prev, next, maxLength, decimals);
        box->SetText(text);
        box->SetFocus();
        ASSERT_TRUE(box->hasFocus());
        sounds.take();
    }
    // Keys go where the focus is, as the keyboard's do.
    static QWidget *focused() { return QApplication::focusWidget(); }
    void type(const char *keys)
    {
        for (const char *c = keys; *c; ++c)
            QTest::keyClick(focused(), *c);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, mods);
    }
    // The text with the selection in brackets, or the caret as "|": "12.[5]0", "12|".
    QString shown() const
    {
        QString t = box->Text();
        const int s = box->SelStart(), n = box->SelLength();
        if (n == 0)
            return t.insert(s, u'|');
        return t.insert(s + n, u']').insert(s, u'[');
    }

    genlib::gen lib;
    Sounds sounds;
    std::unique_ptr<QWidget> window;
    platform::TextBox *prev = nullptr, *box = nullptr, *next = nullptr, *other = nullptr;
};

}   // namespace keystest
