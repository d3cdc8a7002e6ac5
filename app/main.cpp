// The program main: the application object, the three windows created hidden in their order,
// then the message loop. Showing the lookup window runs its show handler, which opens the table
// (or has it reorganised first) and shows the About box before the window comes on the screen.

#include "Application.h"
#include "HelpModule.h"
#include "TFormVTSuche.h"
#include "TProgressHinweis.h"
#include "TTarvik.h"

int main(int argc, char** argv) {
    lexadon::Application app(argc, argv);
    app.setHelpFile(QStringLiteral("ICD10.CHM"));
    app.setTitle(QStringLiteral("Lexadon"));
    // The help units: viewer library, trace log and F1, until the windows are gone.
    lexadon::HelpModule help(argc, argv);

    // The first window created is the main window: closing it ends the program.
    TTarvik tarvik;
    TProgressHinweis progressHinweis;
    tarvik.setProgressHinweis(&progressHinweis);
    TFormVTSuche formVTSuche;

    tarvik.show();
    return app.run();
}
