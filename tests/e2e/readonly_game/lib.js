// A required script, read-only like the rest of the game.
var libraryLoaded = 'yes';
