// Does not compile: nothing of it runs.
var beforeTheError = 1;
var x = beforeTheError.;
