// Made read-only by the driver while the game runs.
var extraLoaded = true;
