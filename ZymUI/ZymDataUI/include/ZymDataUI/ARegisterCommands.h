// ARegisterCommands: files and numbers the view commands of the document UI.
#pragma once

namespace ZymCore
{

// Construction registers each camera and element command under its ACommandIds name and maps its
// number. Every step runs once per process: the library's own instance, built when it loads, does
// the work, and later instances (the scripting interface builds one) change nothing. A step that
// throws is tried again by the next construction. UI thread only.
class ARegisterCommands
{
public:
    ARegisterCommands();
    ARegisterCommands(const ARegisterCommands&) = delete;
    ARegisterCommands& operator=(const ARegisterCommands&) { return *this; }
    ~ARegisterCommands();

private:
    void CameraCommands();
    void ElementCommands();
};

} // namespace ZymCore
