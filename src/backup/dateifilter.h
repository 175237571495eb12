#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TEngineState;

// The filters a file passes before it is planned.

// Both texts lower-cased, true when an entry occurs anywhere in the text.
// Entries have no wildcards.
bool ListeEnthaelt(const QStringList& liste, const QString& text);

// The solo test: true unless SoloFlag is set and the catalog knows the file
// (ordner with trailing "\"). Without a connected catalog no file is known.
bool SoloMatching(const TEngineState& state, const QString& ordner, const QString& name);

// The job's mask (maske; empty: any name), the name white and black lists,
// the folder white and black lists and the solo test, in this order.
bool DateiZulaessig(TEngineState& state, const QString& maske, const QString& pfad);

// No filter of the job holds back a file: the mask takes every name and
// the lists, the time window and the solo test are off. Only then does a
// folder of the source stand for itself, empty or not.
bool AllesZulaessig(const TEngineState& state, const QString& maske);

// Inside the time window VonZeitpunkt ... BisZeitpunkt; an open (invalid)
// end lets everything through on its side. Times compare as instants, so
// a local window and a UTC file time agree across a clock change.
bool ImZeitfenster(const TEngineState& state, const QDateTime& zeit);
