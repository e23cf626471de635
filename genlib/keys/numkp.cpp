// numkp: the older numeric key filter, kept in the public interface although the editing engine
// no longer calls it. It answers with the code to insert, 0 for a refused key, or a sign order:
// -1 remove the leading "-", -2 put a "-" in front.
#include "genlib/gen.h"
#include "genlib/keys/key_filters.h"
#include "platform/system/hooks.h"

namespace genlib {
namespace {
constexpr short Period = 46, Slash = 47, Zero = 48, Plus = 43, Minus = 45;
}

short gen::numkp(QString &na, short &key, short &lx, short &dx, QString &zone, short &nstart)
{
    if ((key == Period && dx == 0) || (key == Zero && nstart == 0))
        return 0;
    if (zone.startsWith(QLatin1Char('-'))) {
        ++lx;   // the sign does not count
        if (key == Plus)
            return -1;
        if (key == Minus)
            return 0;
    } else {
        if (key == Minus)
            return -2;
        if (key == Plus)
            return 0;
    }

    const int length = int(zone.size());
    const int firstSeparator = int(keys::IntegerPart(zone).size());   // from 0
    const bool hasSeparator = firstSeparator < length;
    const int sepAt = firstSeparator + 1;   // from 1
    bool ok = true;
    bool atFinalSeparator = false;
    if (dx > 0) {
        if (nstart >= sepAt) {
            if (length - sepAt >= dx)
                ok = false;
            atFinalSeparator = sepAt >= length;
        } else if (sepAt >= lx - dx && key != Period) {
            ok = false;
        }
        if (length >= lx - dx - 1) {
            if (!hasSeparator && length == lx - dx - 1 && key != Period)
                ok = false;
            if (hasSeparator && length == lx && (key != Period || nstart > sepAt))
                ok = false;
        }
    } else if (length >= lx) {
        ok = false;
    }

    short result = 0;
    if (ok) {
        if (key < Period || key > Zero + 9 || key == Slash)
            ok = false;
        else if (na == QLatin1String("H") && key > Zero + 5 && atFinalSeparator)
            ok = false;
    }
    if (ok) {
        if (key != Period) {
            result = key;
        } else if (dx <= 0) {
            ok = false;
        } else if (!hasSeparator || nstart < sepAt) {
            result = short(nstart + 1);
        } else if (nstart == sepAt) {
            result = nstart;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        platform::Beep();
        return 0;
    }
    return result;
}

}   // namespace genlib
