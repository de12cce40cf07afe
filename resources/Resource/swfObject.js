// Placeholder swfObject.js: the tour player build replaces this file.
