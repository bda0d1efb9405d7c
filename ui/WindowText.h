// The main window's texts stay in one translation context, "TMainForm", also where a controller of
// the window words them: TWindowText::tr("...") is the window's tr(), and the English catalogue
// keeps one entry for each text.
#pragma once

#include <QCoreApplication>

class TWindowText {
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
};
