// The FEC window's and the receipts import's close box do what their "Annuler" does: the window
// is hidden with DialogResult False.
#include "exchange/fec_window.h"
#include "exchange/receipts_window.h"
#include "support/dossier_fixture.h"
#include "support/ui_driver.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

class CloseBox : public testsupport::DossierFixture {
protected:
    void SetUp() override
    {
        DossierFixture::SetUp();
        testsupport::CreateGenLib();
    }
};

template <class W>
std::unique_ptr<platform::Form> Make()
{
    return std::make_unique<W>();
}

TEST_F(CloseBox, PressesTheWindowsLeaveCommand)
{
    const std::pair<const char *, std::function<std::unique_ptr<platform::Form>()>> windows[] = {
        {"Fecgen", Make<exchange::Fecgen>},
        {"Fimportr", Make<exchange::Fimportr>},
    };
    auto &s = app::St();
    s.FecFiscalYear = 1;
    for (const auto &[name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<platform::Form> w = make();
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
        w->Show(platform::Form::Modeless);
        QTest::qWait(20);   // past the windows' start timers
        ASSERT_TRUE(w->isVisible());
        s.DialogResult = true;
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(s.DialogResult);
    }
}

}   // namespace
