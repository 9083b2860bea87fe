export { SignInForm } from './SignInForm'
export { SignInWaves, reducedMotionQuery } from './SignInWaves'
export { wavePaths, distantWaves, nearWaves } from './wavePaths'
