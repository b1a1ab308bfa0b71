// Makes the game playable without the network: once the game is ready (its
// first state has reached the page), the service worker is registered
// and keeps a copy of every file (service_worker.js). Registered no sooner,
// its downloads never slow the game's start-up. On later starts the same call
// lets the browser look for a new version; offline that look fails quietly.

function register() {
  navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' }).catch(function () {});
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  var game = window.Module;
  if (game && game.ondariReady === true) register();
  else window.addEventListener('ondari-ready', register, { once: true });
}
