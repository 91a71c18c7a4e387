// A game of one frame: its first Update quits, and the frame is still drawn and presented
// before the engine shuts down.
Game.Update = function (dt) { Game.quit(); };
