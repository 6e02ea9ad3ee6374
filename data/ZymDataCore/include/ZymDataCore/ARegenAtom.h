// ARegenAtom: an element id paired with regeneration hints.
#pragma once

#include <ZymCoreData/AObjectId.h>

namespace ZymCore
{

class ARegenAtom
{
public:
    ARegenAtom(const AObjectId& id, unsigned int hints) : m_Id(id), m_Hints(hints) {}

    const AObjectId& GetId() const { return m_Id; }
    unsigned int GetHints() const { return m_Hints; }

private:
    AObjectId m_Id;
    unsigned int m_Hints;
};

} // namespace ZymCore
