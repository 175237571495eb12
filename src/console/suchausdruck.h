#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the search window turns into a statement on Files, kept apart from the
// window so that the statements can be checked without one.

// The window's radio groups, by their index in the group.
enum class TSortierung { NachNamen, NachDatum, NachGroesse, Unsortiert };
enum class TDatumsspalte { Dateidatum, Erzeugung, Zugriff, Aufnahme };
enum class THashwahl { Ignorieren, NurMitHash, NurOhneHash };

// The attribute boxes of one row, in the order of the window.
constexpr int kAttributboxen = 5;
constexpr char16_t kAttributbuchstaben[kAttributboxen] = {u'R', u'H', u'S', u'A', u'I'};

// One set of search criteria: the window's controls and one stored slot.
struct TSuchfelder {
    // Fields 1..10.
    QString NameInc;
    QString NameEx;
    QString SchlagwortInc;
    QString SchlagwortEx;
    QString OrdnerInc;
    QString OrdnerEx;
    QString DTraegerInc;
    QString DTraegerEx;
    QString Ab;  // "Von:"
    QString Bis; // "Bis:"
    // Fields 11..20: R H S A I to select, R H S A I to leave out.
    std::array<bool, kAttributboxen> AttributInc{};
    std::array<bool, kAttributboxen> AttributEx{};
    TSortierung Sortierung = TSortierung::Unsortiert; // 21
    TDatumsspalte Datum = TDatumsspalte::Dateidatum;  // 22
    THashwahl Hash = THashwahl::Ignorieren;           // 23
    bool NurOrdner = false;                           // 24 "Nur Ordner suchen"
    bool NurErsterFund = false;                       // 25 "Nur ersten Fund zeigen"
    bool Erweitert = false;                           // 26
    QString Bemerkung;                                // 27, never searched for

    bool operator==(const TSuchfelder&) const = default;
};

// The 27 fields as the settings keep them: texts, "an"/"aus", radio indices
// as decimal text.
QStringList SuchfelderTexte(const TSuchfelder& f);
// Missing fields are empty; an index that is no number of its group gives
// the group's default.
TSuchfelder SuchfelderAusTexten(const QStringList& texte);

// Anything that makes a search: a text, an attribute box, a hash choice, a
// sort order or another date column. Folders only, first find and the
// remark alone do not.
bool KriteriumGesetzt(const TSuchfelder& f);
// A slot whose recall button is enabled: anything that differs from the
// cleared window.
bool SuchfelderBelegt(const TSuchfelder& f);

// A text as a double-quoted SQL string literal. Every piece of user text
// reaches a statement through here, so a '"' in a name cannot end the
// literal early.
QString Literal(const QString& inhalt);
// The escape character of the search statements (ú).
constexpr char16_t kEscapezeichen = u'\u00FA';
// "%" or "_" in a text: the text needs escaping to be found as it stands.
bool HasSpecialChars(const QString& text);
// Every "%", "_" and escape character preceded by the escape character.
QString WithEsc(const QString& text);

// A date bound of "Von:" (bis false) or "Bis:" in the catalog date form, or
// nothing when the text cannot be read. Short forms: "*" today, "-n" n days
// ago, "--n" n minutes ago, a lone number a year; a missing time is the
// start (Von) or the end (Bis) of the day, missing minutes and seconds
// likewise. jetzt is the moment the short forms count from.
std::optional<QString> DatumsgrenzeBilden(const QString& text, bool bis, const QDateTime& jetzt);

// What "Starten" hands the console: the condition without WHERE (possibly
// empty) and the ORDER BY clause with its leading blank (possibly empty).
enum class TSuchfehler { Keiner, KeinKriterium, DatumFalsch };
struct TSuchbefehl {
    TSuchfehler Fehler = TSuchfehler::Keiner;
    QString Suchbefehl_1;
    QString Suchbefehl_2;
};
TSuchbefehl SuchbefehlBilden(const TSuchfelder& f, const QDateTime& jetzt);
// The message box of a failed build: caption and text.
QString SuchfehlerTitel();
QString SuchfehlerText(TSuchfehler fehler);

// The console's statement of a search: its columns follow "Nur Ordner
// suchen" and the long form (ausfuehrlich) of the window.
QString Suchanweisung(const TSuchbefehl& befehl, bool nurErsterFund, bool nurOrdner,
                      bool ausfuehrlich);
// The global search for a text in name, folder and keywords, in any case.
QString Globalsuchanweisung(const QString& text);
