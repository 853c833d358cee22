// Client dialogs live in this library.
