#include "shell/ui/konsolenerzeugung.h"

#include "catalog/ui/konsolenfenster.h"

TKonsole* KonsoleErzeugen(TKatalog& katalog, QWidget* parent) {
    return new TKonsole(katalog, parent);
}
