// A table of the program's whose declared fields a damage renamed is told apart from the layouts
// an older version or an interrupted upgrade leaves, which the upgrade brings up to date.
#include "app/declared_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::TableDef;

TableDef Chart(const QStringList &names)
{
    TableDef t{QStringLiteral("plancpt"), {}, {}};
    for (const QString &n : names)
        t.fields << FieldDef{n, FieldKind::Text, 10};
    return t;
}

TEST(DeclaredLayout, OnlyARenamedFieldIsDamage)
{
    const TableDef own = Chart(
        {QStringLiteral("numcp"), QStringLiteral("pclib"), QStringLiteral("pcniv")});
    struct Case {
        const char *what;
        QStringList declared;
        bool damaged;
    };
    const Case cases[] = {
        {"the program's own", {"numcp", "pclib", "pcniv"}, false},
        {"in another case and order", {"PCNIV", "numcp", "PcLib"}, false},
        {"an older layout, lacking a later field", {"numcp", "pclib"}, false},
        {"a field only a later version knows", {"numcp", "pclib", "pcniv", "pcnew"}, false},
        {"an interrupted widening", {"numcp", "pcniv", "XXAJ"}, false},
        {"a byte of a name damaged", {"numcp", "pclic", "pcniv"}, true},
        {"a damaged name beside the widening's field", {"numcp", "pclic", "XXAJ"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::HasDamagedFieldName(Chart(c.declared), own), c.damaged);
    }
}

}   // namespace
