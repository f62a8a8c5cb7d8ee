// The parts of the page that the code works on, by their ids in index.html.

const byId = (id) => document.getElementById(id);

export const page = byId('page');
export const screen = byId('screen');
export const canvas = byId('canvas');
export const mark = byId('mark');
export const chooser = byId('chooser');
export const textScreen = byId('text-screen');
export const keys = byId('keys');
export const again = byId('again');
export const hint = byId('hint');
export const side = byId('side');
export const controls = byId('controls');
export const saveRecord = byId('save-record');
export const copyRecord = byId('copy-record');
export const offlineLink = byId('offline');
export const note = byId('note');
export const viewSwitch = byId('view-switch');
export const transcript = byId('transcript');
export const openLine = byId('open-line');
export const keybar = byId('keybar');
export const commands = byId('commands');
export const moves = byId('moves');
export const gameOver = byId('game-over');
export const gameResult = byId('game-result');
export const newGame = byId('new-game');
export const downloadRecord = byId('download-record');
export const lastFrom = byId('last-from');
export const lastTo = byId('last-to');
export const said = byId('said');
export const positionList = byId('position-list');
