// Hot reload on, once the first frame has run: every call below stops the game without hot
// reload, and here each one is a thrown error instead, with the engine's message and the
// script's place. The text keeps its text, its size and its picture; the game goes on, and
// its Shutdown runs at the end.
require('phases');
var camera;
var target;
var text;
var TEXT = 'score [colour=ff8000]12[/colour]';

function describe(name, call) {
  try {
    call();
    Log.info(name + ': no error');
  } catch (e) {
    // The message's first line, the place in the engine (its last line) and the script's place.
    var lines = e.message.split('\n');
    var place = e.stack.split('\n').filter(function (l) { return l.indexOf('main.js:') >= 0; })[0];
    Log.info(name + ': ' + lines[0] + ' | ' + lines[lines.length - 1].replace(/:\d+$/, '') + ' |' + place);
  }
  showText();
}

function showText() {
  Log.info('  text ' + text.text() + ', font ' + text.font() + ', size ' + text.fontSize() + ', metrics ' +
           JSON.stringify(text.metrics()));
}

var calls = [
  ['markup typo', function () { text.setText('[color=ff0000]x'); }],
  ['tag never closed', function () { text.setText('[b]x'); }],
  ['bold face missing', function () { text.setText('[b]x[/b]'); }],
  ['font file missing', function () { text.setFont('fonts/none.ttf'); }],
  ['texture not found', function () { ContentManager.load('texture', 'missing.png'); }],
  ['texture not found again', function () { ContentManager.load('texture', 'missing.png'); }],
  ['sound not found', function () { ContentManager.load('sound', 'missing.wav'); }],
  ['model not found', function () { ContentManager.load('model', 'missing.fbx'); }],
  ['shader not found', function () { ContentManager.load('shader', 'missing.fx'); }],
  ['render target without a name', function () { new RenderTarget(); }],
  ['required file not found', function () { require('missing'); }],
  ['required file not found again', function () { require('missing'); }],
  ['failed assert', function () { assert(false, 'checked while playing'); }],
];

var phases = {
  1: function () {
    text.setText(TEXT);
    showText();
  },
  2: function () {
    calls.forEach(function (call) { describe(call[0], call[1]); });
    // Uncaught: the engine logs it with its place, and the frame goes on.
    text.setText('[color=ff0000]x');
  },
};

var stepper = new PhaseStepper(phases);
stepper.play(function () { Game.render(camera, target); });
Game.Shutdown = function () { Log.info('Shutdown ran, text ' + text.text()); };

Game.Initialise = function () {
  camera = new Camera();
  target = new RenderTarget('screen');
  target.setTechnique('Diffuse');
  text = new Text();
  // A font without bold, italic and bold-italic faces beside it.
  text.setFont('fonts/solo.ttf');
  text.setFontSize(32);
  text.setTranslation(-60, -40);
  text.spawn('screen');
  stepper.enter(1);
};
