// The sign-in window lives in this library.
