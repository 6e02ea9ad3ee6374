// ASystemId: the fixed ids of a document's four system tables.
#pragma once

#include <ZymCoreData/AObjectId.h>

namespace ZymCore
{

// Negative, so they never meet element ids, which count up from 100001.
class ASystemId
{
public:
    static const AObjectId DBViewTable;          // -100
    static const AObjectId StyleElementTable;    // -101
    static const AObjectId InstanceElementTable; // -102
    static const AObjectId TypeElementTable;     // -103
};

} // namespace ZymCore
