// The login password in the agent table, without the login windows: defined, replaced, matched,
// and a clear password of an older database replaced by its hash when it matches.
#include "app/agent_password.h"
#include "app/database_open.h"
#include "app/fields.h"
#include "app/password.h"
#include "app/schema.h"
#include "support/app_fixture.h"

namespace {

using app::St;

// Each test starts from a control database newly created from its schema and opened, so the agent
// table has no row.
class AgentPassword : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        testsupport::AppFixture::SetUp();
        platform::db::Database::Create(Base(QStringLiteral("tavctl.mdb")), app::ControlSchema());
        ASSERT_TRUE(app::OpenControlDatabase());
    }

    // The stored form of the password: the mpp field of the agent table's first row.
    static QString Stored()
    {
        St().RsAgent->MoveFirst();
        return St().RsAgent->Text(app::fields::mpp);
    }
};

TEST_F(AgentPassword, DefinedThenReplacedInTheOneRow)
{
    // With no row yet, no password is defined and not even an empty one matches.
    EXPECT_FALSE(app::AgentPasswordDefined());
    EXPECT_FALSE(app::AgentPasswordMatches(QString()));
    for (const char *blank : {"", "   "})
        EXPECT_EQ(app::CheckNewPassword(QString::fromLatin1(blank)),
                  QString::fromUtf8("un mot de passe est nécessaire !"));
    // Spaces around a character are accepted; only empty or all-space entries get the message.
    EXPECT_EQ(app::CheckNewPassword(QStringLiteral(" A ")), QString());

    app::SaveNewPassword(QStringLiteral(" PREMIER "));
    EXPECT_TRUE(app::AgentPasswordDefined());
    // The stored form starts with "$y$", and the spaces typed around the password are not needed
    // to match it.
    EXPECT_TRUE(Stored().startsWith(QStringLiteral("$y$")));
    EXPECT_TRUE(app::AgentPasswordMatches(QStringLiteral("PREMIER")));
    app::SaveNewPassword(QStringLiteral("SECOND"));
    EXPECT_EQ(St().RsAgent->RecordCount(), 1);
    EXPECT_FALSE(app::AgentPasswordMatches(QStringLiteral("PREMIER")));
    EXPECT_TRUE(app::AgentPasswordMatches(QStringLiteral("SECOND")));
}

TEST_F(AgentPassword, AClearPasswordMatchesThenIsReplacedByItsHash)
{
    auto &agent = *St().RsAgent;
    agent.AddNew();
    // A clear password with a leading space: matching reads it as "TOTO" and leaves the row
    // unchanged, so only HashClearPassword rewrites it.
    agent.SetField(app::fields::mpp, QStringLiteral(" TOTO"));
    agent.Update();
    EXPECT_FALSE(app::AgentPasswordMatches(QStringLiteral("TITI")));
    EXPECT_EQ(Stored(), QStringLiteral(" TOTO"));
    EXPECT_TRUE(app::AgentPasswordMatches(QStringLiteral("TOTO")));
    EXPECT_EQ(Stored(), QStringLiteral(" TOTO"));
    app::HashClearPassword(QStringLiteral("TOTO"));
    EXPECT_FALSE(app::IsClearPassword(Stored()));
    EXPECT_TRUE(app::PasswordMatches(Stored(), QStringLiteral("TOTO")));
}

}   // namespace
