/*
 * Anchors the entry's virtual destructor and reads its activity word.
 */
#include "rules/TableUserEntry.h"

TableUserEntry::~TableUserEntry() = default;

bool TableUserEntry::IsActive() const
{
    return active != 0;
}
