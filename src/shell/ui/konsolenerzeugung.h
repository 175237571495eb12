#pragma once

class QWidget;
class TKatalog;
class TKonsole;

// The console for the run's catalog, made once by the main window and kept
// for the whole run. The one place that decides which console it is.
TKonsole* KonsoleErzeugen(TKatalog& katalog, QWidget* parent);
