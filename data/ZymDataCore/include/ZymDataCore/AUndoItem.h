// AUndoItem: the abstract base of every recorded change.
#pragma once

#include <string>

namespace ZymCore
{

class ADocument;

// Items are held through shared pointers in every list. Undo and Redo change the document back and
// forth; the undo manager runs them with recording off.
class AUndoItem
{
public:
    virtual ~AUndoItem();
    virtual void Undo(ADocument* document) = 0;
    virtual void Redo(ADocument* document) = 0;

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }

private:
    std::wstring m_Name;
};

} // namespace ZymCore
