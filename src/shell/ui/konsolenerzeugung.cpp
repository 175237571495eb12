#include "shell/ui/konsolenerzeugung.h"

#include "catalog/ui/konsolenfenster.h"
#include "catalog/ui/konsolenverbund.h"

TKonsole* KonsoleErzeugen(TKatalog& katalog, QWidget* parent) {
    return KonsoleAufbauen(katalog, parent);
}
