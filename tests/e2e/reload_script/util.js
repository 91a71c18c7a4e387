// Required once; edited by the driver to count its reruns.
var utilRuns = (typeof utilRuns === 'number' ? utilRuns : 0) + 1;
Log.info('util v1 ran');
