#pragma once

#include "platform/germanformat.h"

// Counts the program's beeps while it lives; the beep is silent meanwhile.
class Piepzaehler {
public:
    Piepzaehler() {
        zaehler() = 0;
        platform::setBeepHandler(&piepen);
    }
    ~Piepzaehler() { platform::setBeepHandler(nullptr); }
    Piepzaehler(const Piepzaehler&) = delete;
    Piepzaehler& operator=(const Piepzaehler&) = delete;

    int anzahl() const { return zaehler(); }

private:
    static int& zaehler() {
        static int n = 0;
        return n;
    }
    static void piepen() { ++zaehler(); }
};
