// The component designer's entry point: the display backend is settled before wx starts.
#include "ZymComponentApp.h"

#include <wx/app.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(CZymComponentApp);

int main(int argc, char** argv)
{
    // The GL canvas draws through GLX: under Wayland the program runs on XWayland. A backend the user
    // chose stays.
    setenv("GDK_BACKEND", "x11", 0);
    return wxEntry(argc, argv);
}
