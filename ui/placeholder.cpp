// Placeholder so the window library is never empty.
