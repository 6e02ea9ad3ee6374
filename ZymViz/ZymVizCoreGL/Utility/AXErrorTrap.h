// AXErrorTrap: catches the X protocol errors of a few calls instead of letting Xlib end the process.
#pragma once

struct _XDisplay;

namespace ZymCore
{

// While a trap lives, X errors are recorded rather than handled by the default handler, which
// would exit. Failed() waits for the server to answer every request sent so far. Traps nest;
// only the UI thread makes them.
class AXErrorTrap
{
public:
    explicit AXErrorTrap(_XDisplay* display);
    ~AXErrorTrap();
    AXErrorTrap(const AXErrorTrap&) = delete;
    AXErrorTrap& operator=(const AXErrorTrap&) = delete;

    // Whether an error arrived since the trap was set.
    bool Failed();

private:
    _XDisplay* m_pDisplay;
    int m_PreviousCount;
};

} // namespace ZymCore
