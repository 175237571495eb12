#pragma once

#include "core/dauerbetriebsschalter.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TEngineState;
enum class TProgrammStatus : quint8;

// Continuous operation: a pass, a pause measured from its end, the next
// pass, until a stop command or the button switches it off.

// The pass timer. Tests put in one they tick by hand, so the countdown is
// driven without waiting.
class TTaktgeber {
public:
    virtual ~TTaktgeber() = default;
    virtual void starten(int intervallMs) = 0;
    virtual void anhalten() = 0;
    virtual bool aktiv() const = 0;
    std::function<void()> tick; // set by the owner
};
std::unique_ptr<TTaktgeber> QtTaktgeber();

// The pass continuous operation starts when a pause has run out. The pass
// hands over to continuous operation at its end (durchgang.h), so it cannot
// be called from here by name: it is given to TDauerbetrieb, the real one
// by Durchgangsstarter (durchgang.h), a recording one by tests.
class TDurchgangsstarter {
public:
    virtual ~TDurchgangsstarter() = default;
    virtual void DurchgangStarten() = 0;
};

// The pauses of the cycle-time dialog, in its order, and their items.
inline constexpr std::array<int, 12> kTaktzeiten = {15,  30,   60,   120,  300,  600,
                                                    900, 1800, 2700, 3600, 7200, 14400};
QString TaktzeitEintrag(int index);
// The item the dialog preselects for a pause; a pause beyond the last item
// keeps the previous selection.
int TaktIndexFuer(int sekunden, int bisherigerIndex);
// What the repeat field shows for a pause ("5 Minuten", "45 Sekunden").
QString RepeaterSecondsText(int sekunden);

// The repeat field's colour while continuous operation is being switched
// on, as 0xRRGGBB.
inline constexpr unsigned kDauerbetriebFarbe = 0xDEB4C8;

inline const QString kDauerbetriebEinschalten = QStringLiteral("Da&uerbetrieb einschalten");
inline const QString kDauerbetriebAusschalten = QStringLiteral("Da&uerbetrieb ausschalten");

// The switch, the countdown and the hand-over after a pass. One lives as a
// child of the engine state (engineanbindung.h); the main window finds it
// with von() and shows what the signals say. The backup code reaches it as
// the state's TDauerbetriebsschalter.
class TDauerbetrieb : public QObject, public TDauerbetriebsschalter {
    Q_OBJECT
public:
    // Without a pass nothing runs when the countdown reaches 0; without a
    // timer the one-second Qt timer is used.
    TDauerbetrieb(TEngineState& state, std::unique_ptr<TDurchgangsstarter> durchgang,
                  std::unique_ptr<TTaktgeber> taktgeber = {}, QObject* parent = nullptr);
    ~TDauerbetrieb() override;
    static TDauerbetrieb* von(TEngineState& state);

    // The button "Dauerbetrieb": switches continuous operation on or off.
    void DauerbetriebSub();
    // The automatic batch start switches on, every stop command off; each
    // leaves continuous operation as it is when it is already so.
    void DauerbetriebEinschalten();
    void DauerbetriebAusschalten() override;
    // One tick of the pass timer: counts down, runs a pass at 0.
    void Timerhandler();
    // The end of a pass: while continuous operation is on, the pause starts
    // (true). The pass calls it (DauerbetriebNachDurchgang); a pass that
    // does not is handed over all the same.
    bool NachDurchgang();
    void ShowRepeaterSeconds();

    int Countdown() const { return countdown_; }
    bool PassTimerAktiv() const;
    QString RepeatFensterText() const { return repeatText_; }
    bool RepeatFensterMarkiert() const { return markiert_; }
    QString ButtonText() const { return buttonText_; }

Q_SIGNALS:
    // marked: the field has the colour kDauerbetriebFarbe, else the normal one.
    void repeatFensterChanged(const QString& text, bool markiert);
    void buttonTextChanged(const QString& text);
    // A balloon at the tower symbol; ok false shows it as an error.
    void torturmIconMeldung(const QString& text, bool ok);
    // The tower's colour follows the program status.
    void torturmFarbeSetzen();

private:
    void repeatFenster(const QString& text, bool markiert);
    void pauseStarten();

    TEngineState& state_;
    std::unique_ptr<TDurchgangsstarter> durchgang_;
    std::unique_ptr<TTaktgeber> taktgeber_;
    int countdown_ = 0;
    QString repeatText_;
    bool markiert_ = false;
    TProgrammStatus letzterStatus_;
    QString buttonText_ = kDauerbetriebEinschalten;
};

// The same for the continuous operation that lives with the state; without
// one (EngineAnbinden not called) they do nothing and the end of a pass
// hands over nothing (false).
void DauerbetriebEinschalten(TEngineState& state);
void DauerbetriebAusschalten(TEngineState& state);
bool DauerbetriebNachDurchgang(TEngineState& state);

// The delayed batch start waits about 26 seconds (0.0003 days) with the
// window responsive. Tests pass a clock and a wait step.
void Verzoegern(TEngineState& state, const std::function<QDateTime()>& jetzt = {},
                const std::function<void()>& warten = {});

// Minimising the window turns background mode on, restoring turns it off.
void HintergrundmodusSetzen(TEngineState& state, bool minimiert);
// The technician's "Hintergrund-Emulation".
void HintergrundEmulationUmschalten(TEngineState& state);

// The foreground window and the keystroke; only an X11 session offers them.
class TVordergrund {
public:
    virtual ~TVordergrund() = default;
    // false with a reason when this desktop cannot do it.
    virtual bool verfuegbar(QString* grund) = 0;
    virtual QString fensterklasse() = 0; // empty on failure
    virtual bool speichernSenden() = 0;  // Ctrl+S to the foreground window
    virtual void schlafen(int ms) = 0;
};
// Through xprop and xdotool, when both are installed and DISPLAY is set.
TVordergrund& x11Vordergrund();
// What xprop answers: the id of the active window ("0x3a00007"; empty when
// none) and the class of a window (empty when it has none).
QString XpropAktivesFenster(const QString& ausgabe);
QString XpropFensterklasse(const QString& ausgabe);

// At the start of each pass in continuous operation with the Cockpit's box
// "AutoSave": asks the foreground program to save its document.
void AutoSaveRoutine(TEngineState& state, TVordergrund& vordergrund = x11Vordergrund());
