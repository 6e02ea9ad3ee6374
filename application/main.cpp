// The component designer's entry point: the display backend is settled before wx starts.
#include "UiTestRunner.h"
#include "ZymComponentApp.h"

#include <wx/app.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CZymComponentApp);

// ZymComponent [FILE] [--ui-test STEPS]
//   FILE            a component document (.zcmp) to open instead of a new component
//   --ui-test STEPS runs the steps of the file STEPS against the real windows once start-up is done
//                   (wait until drawn, edit the script and press F5, menu commands, file dialog and
//                   prompt answers, capture the frame, quit; the format is in UiTestRunner.h). Modal
//                   requests are answered from the steps, every log event is echoed to stderr, and the
//                   run has a bound (60 s unless the file says otherwise). Exit status 0 when every
//                   step passed and no level-3 event was raised; otherwise non-zero, with the failing
//                   step named on stderr (1 a failed step, 124 the bound, the program's own status when
//                   start-up stopped).
int main(int argc, char** argv)
{
    // The GL canvas draws through GLX: under Wayland the program runs on XWayland. A backend the user
    // chose stays.
    setenv("GDK_BACKEND", "x11", 0);
    wxSetAssertHandler(CZymComponentApp::LogWxAssertion);
    return UiTestRunner::ExitStatus(wxEntry(argc, argv));
}
