// The three states a variant argument of the library can be in besides holding a value:
// Empty (never assigned) is an invalid QVariant, Null is a QVariant holding nullptr, and a missing
// optional argument is a null pointer parameter (see gen_interface.h).
#pragma once

#include <QVariant>
#include <cstddef>

namespace genlib {

inline QVariant Null()
{
    return QVariant::fromValue(nullptr);
}
inline bool IsNull(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Nullptr;
}
inline bool IsEmpty(const QVariant &v)
{
    return !v.isValid();
}

}   // namespace genlib
