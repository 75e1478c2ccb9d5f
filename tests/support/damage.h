#pragma once
// Damage of the kind a compaction mends: the root page of an index is overwritten, so that
// a query through the index fails as a damaged database while the table's rows stay whole.
#include <QString>

void damageIndex(const QString& path, const QString& key, const QString& index);
