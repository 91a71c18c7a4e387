// Required by main.js: saving it is the reload of a script.
var more = true;
