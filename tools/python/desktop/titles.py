"""The titles of the program's windows and boxes, as the window manager lists them."""

WELCOME_BOX = "Alpha_Welcome_Box"
APPLICATION_TITLE = "Zelvora 2000 Demo"
CRASH_CAPTION = "Zelvora 2000 Abstürz-Demo"
CREDIT_BOX = "Wir haben Truxy Boy doch alle gern ;)"
CRASH_BOX = "Fehler"
FAREWELL_BOX = "Auf Wiedersehen"
ERROR_DIALOG = "Ein klitzekleiner Error has occured"
