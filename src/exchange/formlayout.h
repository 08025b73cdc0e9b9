// SPDX-License-Identifier: GPL-3.0-or-later
// The pages' layout (questiontable/layout.h) as the exchange with record systems reads it: by the
// names a file gives, as QString.
#pragma once

#include "exchange/exchange.h"
#include "questiontable/layout.h"

#include <QString>
#include <optional>

namespace zal::exchange::layout {

using questiontable::layout::AgeBox;
using questiontable::layout::ageBoxes;
using questiontable::layout::Frame;
using questiontable::layout::frames;
using questiontable::layout::Gate;
using questiontable::layout::siteGate;

inline const Frame *frameOf(Site site, const QString &linkId)
{
    return questiontable::layout::frameOf(site, linkId.toStdString());
}
inline const Frame *frameNamed(Site site, const QString &name)
{
    return questiontable::layout::frameNamed(site, name.toStdString());
}
inline Gate gateOf(const QString &name)
{
    return questiontable::layout::gateOf(name.toStdString());
}
inline std::optional<AgeBox> ageBoxNamed(const QString &name)
{
    return questiontable::layout::ageBoxNamed(name.toStdString());
}

} // namespace zal::exchange::layout
