// AUndoSetter: switches undo recording off for its lifetime.
#pragma once

namespace ZymCore
{

class ADocument;
class AUndoManager;

// The destructor switches recording on, whatever it was before the setter.
class AUndoSetter
{
public:
    explicit AUndoSetter(ADocument* document);
    explicit AUndoSetter(AUndoManager* manager);
    AUndoSetter(const AUndoSetter&) = delete;
    AUndoSetter& operator=(const AUndoSetter&) = delete;
    ~AUndoSetter();

private:
    AUndoManager* m_pManager;
};

} // namespace ZymCore
