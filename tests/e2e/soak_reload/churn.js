// Rewritten, cut short and deleted by the soak's driver while it runs: one statement, so that
// any piece of it either does not compile or still defines the whole function.
Churn = function (objects) { var kept = []; for (var i = 0; i < objects; ++i) { var camera = new Camera(); camera.setTranslation(i, i, i); if (i % 10 == 0) kept.push(new Widget()); } return kept.length; };
