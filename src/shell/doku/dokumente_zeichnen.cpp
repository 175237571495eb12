// Renders the documents the program opens from its "DocFolder" into the
// folder named on the command line. Run at build time on the offscreen
// platform: the texts live here, the PDF files are never checked in.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include <cstdio>

namespace {

struct TDokument {
    const char* stamm;
    const char* titel;
    const char* absaetze[4];
};

const TDokument kDokumente[] = {
    {"Schnelleinstieg",
     "Schnelleinstieg",
     {"Sicherhof sichert Ordner nach einer Jobsliste: jede Sicherungszeile nennt eine Quelle, "
      "das Zeichen \"&gt;\" und einen Zielordner, zum Beispiel C:\\Daten\\ &gt; D:\\Sicherung\\.",
      "Schreiben Sie die Zeile in die Jobsliste rechts oben und klicken Sie auf \"Start\". "
      "Die Zähler zeigen, wie viele Aufträge erteilt, erledigt und gescheitert sind.",
      "Mit \"Speichern...\" bleibt die Jobsliste in einer Steuerungsdatei (Dsd) erhalten; "
      "mit \"DauerBetrieb einschalten\" läuft der Durchgang in festen Abständen.",
      nullptr}},
    {"Einführung",
     "Einführung",
     {"Sicherhof arbeitet in Durchgängen: Jede Zeile der Jobsliste ist ein Job, der die Quelle "
      "abtastet, Aufträge plant und sie ausführt.",
      "Die Sicherungsart legt fest, was mit neuen, geänderten und verwaisten Dateien geschieht; "
      "Vorgabe ist \"Standard\": fehlende Dateien ergänzen, veraltete ersetzen.",
      "Daneben führt Sicherhof einen Katalog aller gesicherten Dateien mit ihren Schlagwörtern.",
      nullptr}},
    {"Anleitung",
     "Anleitung",
     {"1. Eine Steuerungsdatei laden oder mit \"Neu\" beginnen.",
      "2. Sicherungszeilen und Anweisungen in die Jobsliste schreiben; ungültige Zeilen nennt "
      "die Statuszeile unter der Liste.",
      "3. Mit \"Start\" einen Durchgang starten, mit \"Stopp\" anhalten. Meldungen erscheinen in "
      "der Meldungbox, Einzelheiten im Log.",
      "4. Der Torturm zeigt den Zustand: grün bereit, rot Durchgang läuft, gelb fehlerhafte "
      "Jobsliste."}},
    {"Handbuch",
     "Handbuch",
     {"Das Handbuch beschreibt alle Jobzeilen, Optionen und Einstellungen von Sicherhof.",
      "Jobzeilen: Sicherungszeilen, Abschnitte, Variablen, Schleifen, Einbeziehungen, "
      "Optionsschalter, Weiß- und Schwarzlisten, Programmstarts und Ordnerlöschungen.",
      "Menüs: Das Kommandomenü öffnet sich mit einem Klick auf den Torturm; die Jobsliste, die "
      "Listen und die Meldungbox haben eigene Kontextmenüs.",
      "Einstellungen werden beim Beenden in der Einstellungsdatei gespeichert."}},
    {"Bedingungen",
     "Nutzungsbedingungen",
     {"Sicherhof wird ohne Gewähr bereitgestellt. Prüfen Sie Ihre Sicherungen regelmäßig.",
      "Für verlorene oder beschädigte Daten wird keine Haftung übernommen, soweit das Gesetz "
      "dies zulässt.",
      "Mit der Nutzung erkennen Sie diese Bedingungen an.", nullptr}},
};

bool zeichnen(const QString& datei, const TDokument& d) {
    QPdfWriter pdf(datei);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setTitle(QStringLiteral("Sicherhof - ") + QString::fromUtf8(d.titel));
    pdf.setCreator(QStringLiteral("Sicherhof"));
    QString html = QStringLiteral("<h1>Sicherhof &ndash; %1</h1>").arg(QString::fromUtf8(d.titel));
    for (const char* absatz : d.absaetze)
        if (absatz)
            html += QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(absatz));
    QTextDocument text;
    text.setHtml(html);
    text.print(&pdf);
    return QFileInfo(datei).size() > 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Aufruf: dokumente_zeichnen <Zielordner>\n");
        return 2;
    }
    const QDir ziel(args.at(1));
    if (!QDir().mkpath(ziel.path()))
        return 1;
    for (const TDokument& d : kDokumente) {
        const QString datei = ziel.filePath(QStringLiteral("Sicherhof-") +
                                            QString::fromUtf8(d.stamm) + QStringLiteral(".pdf"));
        if (!zeichnen(datei, d)) {
            std::fprintf(stderr, "%s: nicht geschrieben\n", qPrintable(datei));
            return 1;
        }
    }
    return 0;
}
