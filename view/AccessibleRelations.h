// The labelled-by and label-for relations as the model decides them (LabelOf: the label,
// check box or group box that names a field), added to the relations Qt finds itself (a
// label's buddy, a titled group box around the widget), each named once.
#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

#include "platform/afx/WindowModel.h"

namespace view {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// `relations` with the window that names `field` as its label, when `match` asks for labels.
Relations WithModelLabel(Relations relations, HWND field, QAccessible::Relation match);
// `relations` with the fields that `label` names, when `match` asks for what it labels.
Relations WithFieldsNamed(Relations relations, HWND label, QAccessible::Relation match);

}  // namespace view
