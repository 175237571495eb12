#pragma once

#include "keywords/schlagwortmelder.h"

#include <QStringList>

// Records what the keyword stream reports, for the tests of the tool's
// variants, which have no engine state to report into.
struct Aufzeichnung : TSchlagwortMelder {
    QStringList zeilen;
    QStringList captions;
    QStringList texte;

    void Zeile(int, const QString& text) override { zeilen << text; }
    void Spur(int, const QString& name, bool betreten) override {
        zeilen << (betreten ? QStringLiteral("Vor ") : QStringLiteral("Nach ")) + name;
    }
    void Meldung(const QString& caption, const QString& text) override {
        captions << caption;
        texte << text;
    }
};
