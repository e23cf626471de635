// The saves of a year, a voucher model and an account, each told as its window tells it, when the
// disk fails once the file holds the row: the commit's last sync fails (the engine then drops
// its cache and reads the file again) and the disk can no longer read the row back. The file
// kept the row, so the save is kept and nothing says it was refused.
#include "chart_fixture.h"

#include "app/ui/refused_write.h"
#include "refdata/account_rules.h"
#include "refdata/fiscal_years.h"
#include "refdata/voucher_models.h"
#include "support/failing_sync.h"

#include <functional>

namespace {

using app::St;

class KeptSaves : public charttest::ChartFixture {};

TEST_F(KeptSaves, AReadFailedAfterTheCommitIsNoRefusal)
{
    const struct {
        const char *name;
        QByteArray written;   // the text the row holds, which the disk can no longer read back
        std::function<void()> save;
        std::function<QString()> held;   // read once the disk reads again
    } saves[] = {
        {"year", "EXO RELU",
         [] {
             refdata::SaveFiscalYear({QStringLiteral("EXO RELU"), QStringLiteral("1"),
                                      QStringLiteral("2031"), QStringLiteral("12"),
                                      QStringLiteral("2031")},
                                     0);
         },
         [] { return St().RsExo->Text(QStringLiteral("Lib")); }},
        {"voucher model", "MODELE RELU",
         [] {
             refdata::ModelForm model;
             model.code = QStringLiteral("RELU");
             model.label = QStringLiteral("MODELE RELU");
             model.journal = QStringLiteral("DP");
             refdata::SaveModel(model, true, 0, *St().RsTypecr);
         },
         [] { return St().RsTypecr->Text(QStringLiteral("libec")); }},
        {"account", "COMPTE RELU",
         [] {
             refdata::SaveAccount(
                 true, {QStringLiteral("618200"), QStringLiteral("COMPTE RELU"), QString()});
         },
         [] { return St().RsPlancpt->Text(QStringLiteral("pclib")); }},
    };
    for (const auto &s : saves) {
        SCOPED_TRACE(s.name);
        messages.clear();
        bool kept = false;
        {
            testsupport::ScopedSyncFailure lastSync(testsupport::SyncFailure::JournalAfterDatabase);
            testsupport::ScopedReadFailure unreadable(s.written);
            kept = app::ui::WriteOrTell(QStringLiteral("Enregistrement impossible"), s.save);
            EXPECT_TRUE(testsupport::SyncFailed());
        }
        EXPECT_TRUE(kept);
        EXPECT_EQ(messages, QStringList());
        // The cursor stands on the row saved, as the file holds it.
        EXPECT_EQ(s.held(), QString::fromLatin1(s.written));
    }
}

}   // namespace
