#pragma once

#include "keywords/schlagwortmelder.h"

#include <QString>
#include <QStringList>

// The keyword tool's log "kennzeillog.txt": started anew at every start with
// "Aufzeichnungsbeginn: " and the time. It also carries the tool's messages
// (through the dialog port), so the keyword stream reports through it.
class TKennzeilLog : public TSchlagwortMelder {
public:
    static inline const QString kDateiname = QStringLiteral("kennzeillog.txt");

    // Beside the program when that folder takes the file, else in the user's
    // state folder ($XDG_STATE_HOME or ~/.local/state, below "Sicherhof").
    static QStringList StandardOrdner(const QString& programmOrdner);

    // Starts the log in the first of the host folders where it can be
    // written; false when none takes it (the tool then runs without log).
    bool Oeffnen(const QStringList& ordner);
    void Schliessen();
    QString Pfad() const { return pfad_; } // host path, empty while closed

    void Zeile(int stufe, const QString& text) override;
    void Spur(int stufe, const QString& name, bool betreten) override;
    void Meldung(const QString& caption, const QString& text) override;

private:
    bool schreiben(const QString& pfad) const;
    QString pfad_;
    QStringList zeilen_;
};
