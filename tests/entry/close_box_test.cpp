// The entry windows' close box does what their leave command does: the window is hidden with
// DialogResult False, and nothing else happens.
#include "piece_fixture.h"

#include "entry/month_chooser_window.h"
#include "entry/validation_window.h"
#include "entry/voucher_entry_window.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

class CloseBox : public piecetest::PieceFixture {};

template <class W>
std::unique_ptr<platform::Form> Make()
{
    return std::make_unique<W>();
}

TEST_F(CloseBox, PressesTheWindowsLeaveCommand)
{
    const std::pair<const char *, std::function<std::unique_ptr<platform::Form>()>> windows[] = {
        {"Fsm", Make<entry::Fsm>},         {"Fsmb", Make<entry::Fsmb>},
        {"Farrete", Make<entry::Farrete>}, {"Farreteg", Make<entry::Farreteg>},
        {"Secr", Make<entry::Secr>},
    };
    auto &s = app::St();
    s.AddMode = true;
    for (const auto &[name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<platform::Form> w = make();
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(w->windowFlags()
                     & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        w->Show(platform::Form::Modeless);
        QTest::qWait(20);   // past the windows' start timers
        s.DialogResult = true;
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(s.DialogResult);
    }
}

}   // namespace
