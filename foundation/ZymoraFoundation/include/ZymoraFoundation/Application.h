// Application: the set-up of a host program that uses the libraries without the desktop shell, the
// trace output of scripts, and the conversion of component documents.
#pragma once

namespace Zymora
{
namespace API
{

class Application
{
public:
    Application();
    Application(const Application& other);
    Application& operator=(const Application& other);
    ~Application();

    // Registers and loads the OpenGL renderer plug-in (unless leaveOutRenderer) and the Lua engine
    // plug-in. A plug-in that fails to load is logged by the plug-in manager and stops nothing;
    // calling again loads nothing twice. Always true.
    bool Initialize(bool leaveOutRenderer);
    // Nothing: plug-ins stay loaded until the process ends.
    void Destroy();
    // Posts the text as one trace-level log event.
    static void Trace(const char* text);

    // Writes the type element of a component document (the component editor's file) as a packed
    // model file. False, writing nothing, when the component cannot be opened or its type element is
    // not procedural; a write that fails leaves an earlier model file as it was.
    static bool Convert2SmartModel(const char* componentFile, const char* modelFile);
    // Merges a parameter-set file (".zparam") into the parameters of a component document's type
    // element, in ascending id order: a parameter the element lacks is added, one it has takes the
    // file's value unless keepExisting. Then saves the component as outputFile, without regenerating
    // (opening it regenerates). False, writing nothing, when a step fails; a save that fails leaves an
    // earlier output file as it was.
    static bool UpdateParametersForModel(const char* componentFile, const char* parameterFile,
                                         const char* outputFile, bool keepExisting);
};

} // namespace API
} // namespace Zymora
