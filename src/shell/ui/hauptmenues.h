#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class TEngineState;

// The main window's menus and the clicks that open them. Every menu is one
// table of rows; captions, enabled and checked states are taken from the
// state each time a menu opens.
class THauptmenues : public QObject {
    Q_OBJECT
public:
    // The parts of the main window the menus hang on or act on.
    struct TFensterteile {
        QWidget* fenster = nullptr;
        QPlainTextEdit* jobsMemo = nullptr;
        QPlainTextEdit* auftragsMemo = nullptr;
        QPlainTextEdit* ergebnisMemo = nullptr;
        QListWidget* meldungenbox = nullptr;
        QLabel* statusLampe = nullptr;
        QLabel* meldelampe = nullptr;
        QMenu* zuletztMenu = nullptr;
        QPushButton* jobsButton = nullptr;
        QPushButton* sButton = nullptr;
        QPushButton* dokButton = nullptr;
        QPushButton* konsoleButton = nullptr;
        QPushButton* stoppButton = nullptr;
        std::function<void(bool purge)> farbeSetzen;
        std::function<void()> titelSetzen;
    };

    THauptmenues(TEngineState& state, QObject* parent = nullptr);

    void anbinden(const TFensterteile& teile);
    // A further "&Dok..." button (the console's): "Handbuch.pdf" on a click,
    // the documents menu on a right click, as the main window's own.
    void dokumentKnopfAnbinden(QPushButton* knopf);

    // The catalog's entries. While one is empty its entry says so instead.
    struct TKatalogHaken {
        std::function<void()> Konsole;
        std::function<void()> Cann;
        std::function<void()> UnCann;
        std::function<void()> Saver;
        std::function<void()> StatusSub;
        std::function<void()> CreateHTable;
        std::function<void()> DeleteHTable;
    };
    TKatalogHaken katalog;

    // The window's busy indicator and high contrast, for the technician's
    // tests and the command menu; empty until the window offers them.
    std::function<void()> waitBlinkAn;
    std::function<void()> waitBlinkAus;
    std::function<const QTimer*()> blinkTimer;
    std::function<void(bool aktiv)> unterstuetzungSetzen;

    QMenu* kommandoMenue() const { return kommandoMenue_; }
    QMenu* technikerMenue() const { return technikerMenue_; }
    QMenu* serviceMenue() const { return serviceMenue_; }
    QMenu* jobsMenue() const { return jobsMenue_; }
    QMenu* auftragsMenue() const { return auftragsMenue_; }
    QMenu* ergebnisMenue() const { return ergebnisMenue_; }
    QMenu* meldungenMenue() const { return meldungenMenue_; }
    QMenu* dokumenteMenue() const { return dokumenteMenue_; }

    // The password, then the technician menu at the service box.
    void technikerAngebot();

public Q_SLOTS:
    void kommandoMenueZeigen(QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of a menu. "-" as text is a separator.
    struct TZeile {
        QString text;
        std::function<void()> aktion = {};
        std::function<bool()> aktiv = {};
        std::function<bool()> haken = {}; // set: a check entry
        std::function<QString()> beschriftung = {};
        std::vector<TZeile> unter = {};
    };
    QMenu* menue(const QString& titel, std::vector<TZeile> zeilen, QWidget* parent);
    TZeile katalogZeile(const QString& text, const std::function<void()> TKatalogHaken::*haken);
    TZeile hilfe(const QString& text, const QString& titel, const QString& inhalt);

    std::vector<TZeile> kommandoZeilen();
    std::vector<TZeile> technikerZeilen();
    std::vector<TZeile> serviceZeilen();
    std::vector<TZeile> jobsZeilen();
    std::vector<TZeile> listenZeilen(bool auftragsliste);
    std::vector<TZeile> meldungenZeilen();
    std::vector<TZeile> dokumenteZeilen();

    void zuletztErgaenzen();
    void blende();
    QPoint serviceboxOrt() const;
    int caretZeile() const;

    TEngineState& state_;
    TFensterteile teile_;
    QMenu* kommandoMenue_ = nullptr;
    QMenu* technikerMenue_ = nullptr;
    QMenu* serviceMenue_ = nullptr;
    QMenu* jobsMenue_ = nullptr;
    QMenu* auftragsMenue_ = nullptr;
    QMenu* ergebnisMenue_ = nullptr;
    QMenu* meldungenMenue_ = nullptr;
    QMenu* dokumenteMenue_ = nullptr;
    QAction* zuletztTrenner_ = nullptr;
    QAction* aufsuchen_ = nullptr;
    QAction* abbrechen_ = nullptr;
    QTimer* blendeTimer_ = nullptr;
    int blendeZiel_ = 255;
};
